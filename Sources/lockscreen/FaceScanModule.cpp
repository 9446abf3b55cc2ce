// The face module: OpenCV's cascade detector and the prints behind FaceScanTable. Built as a
// shared library of its own.
#include "lockscreen/FaceScanModule.h"
#include "platform/base/EngineModule.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using FaceScan::Result;

constexpr double kKeepWidth = 0.08;
constexpr double kPrintWidth = 0.15;
constexpr double kGrow = 0.04;
constexpr int kSide = 96;

// The cascade directory of the opencv-data package; the improved LBP cascade is the quicker.
const std::array<const char*, 2> kCascades{
    "/usr/share/opencv4/lbpcascades/lbpcascade_frontalface_improved.xml",
    "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml",
};

// A cascade classifier is not safe to share between threads: one per thread, loaded on first use.
cv::CascadeClassifier* detector() {
    thread_local std::unique_ptr<cv::CascadeClassifier> classifier;
    thread_local bool tried = false;
    if (!tried) {
        tried = true;
        for (const char* file : kCascades) {
            auto c = std::make_unique<cv::CascadeClassifier>();
            try {
                if (c->load(file) && !c->empty()) {
                    classifier = std::move(c);
                    break;
                }
            } catch (const cv::Exception&) {}
        }
    }
    return classifier.get();
}

// The frame as 8-bit grey, sharing the QImage's memory (which must outlive the Mat).
cv::Mat greyView(const QImage& grey) {
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                   size_t(grey.bytesPerLine()));
}

QImage toGrey(const QImage& frame) {
    if (frame.format() == QImage::Format_Grayscale8) return frame;
    return frame.convertToFormat(QImage::Format_Grayscale8);
}

// The 58 uniform patterns of 8 neighbours get bins 0 to 57; every other pattern shares bin 58.
const std::array<uchar, 256>& uniformBins() {
    static const std::array<uchar, 256> table = [] {
        std::array<uchar, 256> t{};
        uchar next = 0;
        for (int code = 0; code < 256; ++code) {
            int changes = 0;
            for (int b = 0; b < 8; ++b) changes += ((code >> b) & 1) != ((code >> ((b + 1) % 8)) & 1);
            t[code] = changes <= 2 ? next++ : uchar(FacePrints::kBins - 1);
        }
        return t;
    }();
    return table;
}

FacePrints::Print describe(const cv::Mat& crop) {
    cv::Mat face;
    cv::resize(crop, face, cv::Size(kSide, kSide), 0, 0, cv::INTER_AREA);
    // Local contrast equalisation: the print should follow the face's shape, not the room's light.
    cv::Ptr<cv::CLAHE> clahe = cv::createCLAHE(2.0, cv::Size(4, 4));
    cv::Mat eq;
    clahe->apply(face, eq);
    cv::Mat padded;
    cv::copyMakeBorder(eq, padded, 1, 1, 1, 1, cv::BORDER_REPLICATE);

    const auto& bins = uniformBins();
    constexpr int cell = kSide / FacePrints::kCells;
    FacePrints::Print print(FacePrints::kLength, 0.0f);
    static const int dy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    static const int dx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    for (int y = 0; y < kSide; ++y) {
        const int cy = y / cell;
        for (int x = 0; x < kSide; ++x) {
            const uchar c = padded.at<uchar>(y + 1, x + 1);
            int code = 0;
            for (int k = 0; k < 8; ++k) code |= (padded.at<uchar>(y + 1 + dy[k], x + 1 + dx[k]) >= c) << k;
            const int cx = x / cell;
            print[(cy * FacePrints::kCells + cx) * FacePrints::kBins + bins[code]] += 1.0f;
        }
    }
    const float perCell = float(cell * cell);
    for (float& v : print) v /= perCell;
    return print;
}

std::optional<FacePrints::Print> printOfGrey(const QImage& grey, const QRectF& face) {
    const QRectF grown = face.adjusted(-kGrow, -kGrow, kGrow, kGrow).intersected(QRectF(0, 0, 1, 1));
    const int x0 = int(grown.left() * grey.width()), y0 = int(grown.top() * grey.height());
    const int x1 = int(grown.right() * grey.width()), y1 = int(grown.bottom() * grey.height());
    if (x1 - x0 < 8 || y1 - y0 < 8) return std::nullopt;
    const cv::Mat all = greyView(grey);
    return describe(all(cv::Rect(x0, y0, x1 - x0, y1 - y0)));
}

bool available() { return detector() != nullptr; }

Result scan(const QImage& frame) {
    Result result;
    if (frame.isNull()) return result;
    cv::CascadeClassifier* classifier = detector();
    if (!classifier) return result;
    const QImage grey = toGrey(frame);
    const cv::Mat mat = greyView(grey);
    std::vector<cv::Rect> found;
    try {
        const int least = std::max(24, int(grey.width() * kKeepWidth));
        classifier->detectMultiScale(mat, found, 1.1, 4, 0, cv::Size(least, least));
    } catch (const cv::Exception&) {
        return result; // a failed detection is a frame without faces
    }
    const double w = grey.width(), h = grey.height();
    for (const cv::Rect& r : found) {
        const QRectF box(r.x / w, r.y / h, r.width / w, r.height / h);
        if (box.width() > kKeepWidth) result.faces << box;
    }
    std::stable_sort(result.faces.begin(), result.faces.end(),
                     [](const QRectF& a, const QRectF& b) { return a.width() > b.width(); });
    if (!result.faces.isEmpty() && result.faces.first().width() > kPrintWidth)
        result.print = printOfGrey(grey, result.faces.first());
    return result;
}

std::optional<FacePrints::Print> printOf(const QImage& frame, const QRectF& face) {
    if (frame.isNull()) return std::nullopt;
    return printOfGrey(toGrey(frame), face);
}

const FaceScanTable kTable{&available, &scan, &printOf};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == FaceScanTable::kVersion ? &kTable : nullptr; }
