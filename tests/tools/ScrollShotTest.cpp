#include "tools/ScrollShot.h"
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"
#include "support/IslandFixture.h"
#include "support/OffMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A long document of coloured noise; frame(y, h) is the window onto its rows y to y + h - 1.
class Document {
public:
    explicit Document(quint32 seed, int rows = 1200) : m_page(150, rows, QImage::Format_RGB32) {
        QRandomGenerator random(seed);
        for (int y = 0; y < rows; ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_page.scanLine(y));
            for (int x = 0; x < m_page.width(); ++x) line[x] = 0xff000000u | random.bounded(0x1000000u);
        }
    }
    QImage frame(int y, int h) const { return m_page.copy(0, y, m_page.width(), h); }

private:
    QImage m_page;
};

} // namespace

TEST(ScrollShotOffset, MeasuresTheShiftWithinTheMatchersReach) {
    const Document doc(7);
    struct Case {
        const char* name;
        int from, to, height, expected;
    };
    // The band is 8 rows under 96, else h / 12, and sits h / 3 down the later frame: what it can
    // find lies between -h / 3 and h - band - h / 3.
    const Case cases[] = {
        {"identical frames: the end", 100, 100, 300, 0}, {"scrolled down the page by 37", 100, 137, 300, 37},
        {"scrolled back up by 37", 137, 100, 300, -37},  {"120 rows, furthest reach", 100, 170, 120, 70},
        {"120 rows, one past it", 100, 171, 120, 0},     {"96 rows, furthest reach", 100, 156, 96, 56},
        {"96 rows, one past it", 100, 157, 96, 0},       {"95 rows, furthest reach", 100, 156, 95, 56},
        {"95 rows, one past it", 100, 157, 95, 0},       {"95 rows, furthest back", 100, 69, 95, -31},
        {"95 rows, one further back", 100, 68, 95, 0},   {"41 rows still match", 100, 105, 41, 5},
        {"40 rows are too few", 100, 105, 40, 0},        {"unrelated content", 100, 700, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScrollShot::offset(doc.frame(c.from, c.height), doc.frame(c.to, c.height)), c.expected);
    }
    // The shorter frame sets the height: 40 against 400 is too few rows.
    EXPECT_EQ(ScrollShot::offset(doc.frame(0, 40), doc.frame(0, 400)), 0);
    EXPECT_EQ(ScrollShot::offset(doc.frame(0, 400), doc.frame(0, 40)), 0);
    EXPECT_EQ(ScrollShot::offset(QImage(), doc.frame(0, 300)), 0);
    // Another document of the same size is no match.
    EXPECT_EQ(ScrollShot::offset(doc.frame(0, 300), Document(8).frame(0, 300)), 0);
}

TEST(ScrollShotOffset, DifferentWidthsAreSqueezedAlike) {
    const Document doc(11);
    const QImage a = doc.frame(200, 300), b = doc.frame(237, 300);
    EXPECT_EQ(ScrollShot::offset(a.scaled(300, 300), b.scaled(300, 300)), 37) << "a high-density grab";
}

TEST(ScrollShotStack, StripsGoOneUnderTheOther) {
    const Document doc(3);
    const QImage top = doc.frame(0, 300), strip = doc.frame(300, 37);
    const std::optional<QImage> tall = ScrollShot::stack({top, strip});
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->size(), QSize(150, 337));
    EXPECT_EQ(tall->copy(0, 0, 150, 337).convertToFormat(QImage::Format_RGB32), doc.frame(0, 337));

    EXPECT_FALSE(ScrollShot::stack({}));
    // As wide as the first strip, whatever the others are.
    const std::optional<QImage> narrow = ScrollShot::stack({doc.frame(0, 50).copy(0, 0, 100, 50), top});
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->size(), QSize(100, 350));
}

namespace {

// A scrollable window onto a document: each wheel click moves it `rowsPerClick` rows, up to its end.
struct Scroller {
    Scroller(const Document& d, int h, int r, int e) : doc(d), height(h), rowsPerClick(r), end(e) {}
    const Document& doc;
    int height;
    int rowsPerClick;
    int end; // the last top row the content can reach
    int top = 0;
    int captures = 0;
    std::optional<int> failAt; // this capture and later ones fail
    QList<int> clicks;

    ScrollShot::Session::Capture capture() {
        return [this]() -> std::optional<QImage> {
            if (failAt && captures >= *failAt) return std::nullopt;
            ++captures;
            return doc.frame(top, height);
        };
    }
    ScrollShot::Session::Scroll scroll() {
        return [this](int n) {
            clicks << n;
            top = std::clamp(top + n * rowsPerClick, 0, end);
        };
    }
};

// Runs the loop to its end on the manual clock.
QList<QImage> runToEnd(Scroller& s, ManualClock& clock) {
    ScrollShot::Session session(s.capture(), s.scroll());
    std::optional<QList<QImage>> out;
    QObject::connect(&session, &ScrollShot::Session::finished, [&out](const QList<QImage>& strips) { out = strips; });
    session.start();
    for (int i = 0; i < 100 && !out; ++i) clock.advance(ScrollShot::Session::kStepSeconds);
    EXPECT_TRUE(out) << "the loop ends";
    EXPECT_FALSE(session.running());
    return out.value_or(QList<QImage>{});
}

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

} // namespace

TEST(ScrollShotSession, StitchesTheWholeDocument) {
    ScopedManualClock time;
    const Document doc(21, 1200);
    Scroller s{doc, 300, 30, 900};
    const QList<QImage> strips = runToEnd(s, time.clock);
    const std::optional<QImage> tall = ScrollShot::stack(strips);
    ASSERT_TRUE(tall);
    EXPECT_EQ(rgb(*tall), doc.frame(0, 1200)) << "every row once, in order";
    // One click to learn the step, then as many as keep a step within half the frame.
    ASSERT_GE(s.clicks.size(), 2);
    EXPECT_EQ(s.clicks[0], 1);
    EXPECT_EQ(s.clicks[1], 5);
}

TEST(ScrollShotSession, TurnsBackWhenTheWheelGoesTheOtherWay) {
    ScopedManualClock time;
    const Document doc(22, 1200);
    // A wheel that moves the content backwards: positive clicks go up the page.
    Scroller s{doc, 300, -25, 900};
    s.top = 400;
    const QList<QImage> strips = runToEnd(s, time.clock);
    ASSERT_GE(s.clicks.size(), 2);
    EXPECT_EQ(s.clicks[0], 1);
    EXPECT_LT(s.clicks[1], 0) << "the direction is reversed";
    const std::optional<QImage> tall = ScrollShot::stack(strips);
    ASSERT_TRUE(tall);
    // The earlier first frame is dropped: the picture starts one click above it.
    EXPECT_EQ(rgb(*tall), doc.frame(375, 1200 - 375));
}

TEST(ScrollShotSession, EndsWithWhatItHas) {
    ScopedManualClock time;
    const Document doc(23, 5000);
    struct Case {
        const char* name;
        int height, rowsPerClick;
        std::optional<int> failAt;
        int strips;
    };
    const Case cases[] = {
        {"content that does not scroll is the first frame alone", 300, 0, std::nullopt, 1},
        {"a failed first grab gives nothing", 300, 30, 0, 0},
        {"a later failed grab keeps the strips so far", 300, 10, 3, 3},
        // Forty steps of half a 100-row frame reach only 2,000 rows into the 5,000-row page.
        {"at most forty steps", 100, 10, std::nullopt, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scroller s{doc, c.height, c.rowsPerClick, 5000 - c.height};
        s.failAt = c.failAt;
        const QList<QImage> strips = runToEnd(s, time.clock);
        EXPECT_EQ(strips.size(), c.strips);
        EXPECT_LE(s.captures, 41);
    }
}

TEST(ScrollShotSession, ClicksPerStepStayInReach) {
    const std::tuple<int, int, int> cases[] = {{300, 30, 5}, {300, -30, 5}, {300, 200, 1}, {300, 0, 1}, {1000, 7, 71}};
    for (const auto& [height, shift, clicks] : cases)
        EXPECT_EQ(ScrollShot::clicksPerStep(height, shift), clicks) << height << " " << shift;
}

TEST(ScrollShotFiles, ResultNamesAndModes) {
    QTemporaryDir dir;
    EXPECT_EQ(ScrollShot::resultPath(dir.path(), 1700000000), dir.filePath("Scrolling Screenshot 1700000000.png"));
    ASSERT_TRUE(SaveFile::writePrivate(ScrollShot::resultPath(dir.path(), 1700000000), "png"));
    EXPECT_EQ(ScrollShot::resultPath(dir.path(), 1700000000), dir.filePath("Scrolling Screenshot 1700000000 2.png"));
    // Owner, group and other bits; the "user" ones say what this process may do.
    const auto mode = QFileInfo(dir.filePath("Scrolling Screenshot 1700000000.png")).permissions() & 0x7077;
    EXPECT_EQ(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(SaveFile::writePrivate(dir.filePath("missing/x.png"), "png"));
}

namespace {

class ScrollShotDeliverTest : public IslandTest {
protected:
    ScrollShotDeliverTest() {
        NotchModel::shared().setHUD(std::nullopt);
        ScrollShot::setHooks({{}, {}, [this](const QString& path) { shelved << path; }});
    }
    ~ScrollShotDeliverTest() override { ScrollShot::setHooks({}); }
    QStringList shelved;
};

} // namespace

TEST_F(ScrollShotDeliverTest, TheTallPictureLandsOnTheShelf) {
    const Document doc(31);
    ScrollShot::deliver({doc.frame(0, 300), doc.frame(300, 37)});
    settleWorkers();
    ASSERT_FALSE(shelved.isEmpty());
    const QString path = shelved.first();
    EXPECT_EQ(QFileInfo(path).path(), Support::dir("Shelf"));
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Scrolling Screenshot "));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(rgb(QImage(path)), doc.frame(0, 337));
    const std::optional<HUD> hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->text, "Scrolling screenshot on Shelf");
    EXPECT_EQ(hud->image.size(), QSize(150, 337));
    ASSERT_TRUE(hud->action);
    hud->action();
    EXPECT_EQ(NotchModel::shared().tab(), Tab::Shelf);
}

TEST_F(ScrollShotDeliverTest, FailuresSayWhichFailure) {
    ScrollShot::deliver({});
    std::optional<HUD> hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->text, "Couldn't capture — allow Screen Recording");
    EXPECT_EQ(hud->tint, NamedColors::color(NamedColor::Orange));
    EXPECT_TRUE(hud->action);

    // Strips that cannot be stacked after a good first grab are a save failure, not a permission one.
    NotchModel::shared().setHUD(std::nullopt);
    ScrollShot::deliver({QImage(), QImage(10, 10, QImage::Format_RGB32)});
    settleWorkers();
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Couldn't save the scrolling screenshot");
    EXPECT_TRUE(shelved.isEmpty());
}

// The watermark is asked for on the main thread only while it is on; what it draws is what is
// saved, and one that draws nothing leaves the picture as it was.
TEST_F(ScrollShotDeliverTest, TheWatermarkIsDrawnOnlyWhileItIsOn) {
    const Document doc(7);
    const QImage marked = doc.frame(100, 150);
    struct Case {
        bool enabled;
        bool draws;
        bool asked;
        bool markedSaved;
    };
    const Case cases[] = {{false, true, false, false}, {true, true, true, true}, {true, false, true, false}};
    for (const Case& c : cases) {
        shelved.clear();
        Defaults::shared().set("watermark.enabled", c.enabled);
        int asked = 0;
        ScrollShot::setHooks({{},
                              [&, draws = c.draws] {
                                  ++asked;
                                  EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                                  return [draws, marked](const QImage&) {
                                      return draws ? std::optional<QImage>(marked) : std::nullopt;
                                  };
                              },
                              [this](const QString& path) { shelved << path; }});
        ScrollShot::deliver({doc.frame(0, 150)});
        settleWorkers();
        ASSERT_EQ(shelved.size(), 1) << c.enabled << c.draws;
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.enabled << c.draws;
        EXPECT_EQ(rgb(QImage(shelved.first())), c.markedSaved ? marked : doc.frame(0, 150)) << c.enabled << c.draws;
        QFile::remove(shelved.first());
    }
    Defaults::shared().remove("watermark.enabled");
}
