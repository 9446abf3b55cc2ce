#include "lockscreen/FaceSetupWindow.h"

#include "core/NamedColor.h"
#include "core/PermissionKind.h"
#include "lockscreen/CameraFeed.h"
#include "lockscreen/FaceUnlock.h"
#include "lockscreen/PrivacyWatcher.h"
#include "platform/base/Clock.h"
#include "platform/camera/CameraAccess.h"
#include "platform/files/Defaults.h"
#include "ui/Look.h"
#include "ui/Symbols.h"
#include "ui/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kEnabled = QStringLiteral("faceUnlock.enabled");
const QString kHasPassword = QStringLiteral("faceUnlock.hasPassword");
constexpr int kEnrolFrames = 12;
// Smooth enough for a preview; every frame it takes is converted on the camera's thread.
constexpr double kPreviewGap = 1.0 / 15;

const char* kWarning =
    "Face Unlock is a convenience, not a security feature. A webcam can't measure depth, so a photo or video of "
    "you, or someone who looks like you, may unlock this computer. Don't use it on a computer with sensitive data or "
    "one "
    "other people can reach.";
const char* kNote =
    "Needs Camera and Accessibility. Your password stays in your keyring (the Secret Service), is read only when "
    "the screen locks, and is typed only while your login session reports the screen as locked. Programs running "
    "as you can read the keyring while it is unlocked. After a restart you still type it yourself.";

QFont sized(const QFont& base, double scale, bool bold = false) {
    QFont f = base;
    if (base.pointSizeF() > 0)
        f.setPointSizeF(base.pointSizeF() * scale);
    else
        f.setPixelSize(qMax(1, qRound(base.pixelSize() * scale)));
    f.setBold(bold);
    return f;
}

// Text in the window text's colour, faded: the secondary style.
void secondary(QLabel* label) {
    QPalette p = label->palette();
    QColor c = p.color(QPalette::WindowText);
    c.setAlphaF(0.6);
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

void tint(QLabel* label, QColor colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QLabel* wrapped(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

FaceCameraPreview::FaceCameraPreview(FaceUnlock& engine, QWidget* parent) : QWidget(parent), m_engine(engine) {
    setFixedHeight(230);
    connect(&m_engine, &FaceUnlock::changed, this, [this] {
        // No run, no picture: the last frame of an ended run is no view of now.
        if (m_engine.mode() == FaceUnlock::Mode::Idle && !m_picture.isNull()) {
            m_picture = QImage();
            update();
        }
    });
}

FaceCameraPreview::~FaceCameraPreview() { stopViewing(); }

void FaceCameraPreview::showPicture(const QImage& picture) {
    if (m_engine.mode() == FaceUnlock::Mode::Idle) return;
    m_picture = picture;
    update();
}

void FaceCameraPreview::setNoCamera(bool none) {
    if (m_noCamera == none) return;
    m_noCamera = none;
    update();
}

void FaceCameraPreview::showEvent(QShowEvent*) {
    if (m_viewer) return;
    auto gate = std::make_shared<FrameGate>(kPreviewGap);
    m_viewer = CameraFeed::shared().addViewer([this, gate](const CameraFrameRef& frame) {
        if (!gate->admit(Clock::current().monotonicNsecs())) return;
        QImage picture = frame->picture();
        if (picture.isNull()) return;
        // A frame near 640 × 480 is about the size the preview shows: painting scales it. Posted
        // to this object: it is dropped unread if the preview is gone by then.
        QMetaObject::invokeMethod(
            this, [this, picture] { showPicture(picture); }, Qt::QueuedConnection);
    });
}

void FaceCameraPreview::hideEvent(QHideEvent*) { stopViewing(); }

void FaceCameraPreview::stopViewing() {
    if (!m_viewer) return;
    CameraFeed::shared().removeViewer(m_viewer);
    m_viewer = 0;
}

void FaceCameraPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    p.setClipPath(clip);
    p.fillRect(rect(), Qt::black);
    if (m_picture.isNull()) {
        p.setPen(Look::secondaryText());
        p.setFont(Look::sized(font(), 15, QFont::DemiBold));
        p.drawText(rect(), Qt::AlignCenter, emptyText());
        return;
    }
    // Filling the box, the overflow cut off evenly on both sides.
    const QSizeF shown = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF where((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(where, m_picture);
}

FaceSetupView::FaceSetupView(FaceUnlock& engine, QWidget* parent)
    : QWidget(parent), m_engine(engine), m_camera(FaceSetup::cameraPresent()) {
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    // Less above and below than at the sides: this type sets taller than the window was drawn for,
    // and the preview keeps its full height.
    column->setContentsMargins(20, 14, 20, 14);
    column->setSpacing(14);

    auto* warning = wrapped(QString::fromUtf8(kWarning), this);
    warning->setFont(sized(font(), 0.85));
    tint(warning, NamedColors::color(NamedColor::Orange));
    column->addWidget(warning);

    m_understood = new QCheckBox(QStringLiteral("I understand"), this);
    column->addWidget(m_understood);

    auto* passwordBox = new QGroupBox(QStringLiteral("1 \u00b7 Your login password"), this);
    auto* passwordColumn = new QVBoxLayout(passwordBox);
    passwordColumn->setContentsMargins(4, 4, 4, 4);
    passwordColumn->setSpacing(6);
    auto* passwordRow = new QHBoxLayout;
    m_password = new QLineEdit(passwordBox);
    m_password->setEchoMode(QLineEdit::Password);
    // "&&": a single one would mark a shortcut letter.
    m_save = new QPushButton(QStringLiteral("Check && Save"), passwordBox);
    passwordRow->addWidget(m_password, 1);
    passwordRow->addWidget(m_save);
    passwordColumn->addLayout(passwordRow);
    m_note = new QLabel(passwordBox);
    m_note->setFont(sized(font(), 0.78));
    secondary(m_note);
    passwordColumn->addWidget(m_note);
    column->addWidget(passwordBox);

    auto* faceBox = new QGroupBox(QStringLiteral("2 \u00b7 Your face"), this);
    auto* faceColumn = new QVBoxLayout(faceBox);
    faceColumn->setContentsMargins(4, 4, 4, 4);
    faceColumn->setSpacing(8);
    m_preview = new FaceCameraPreview(engine, faceBox);
    m_status = new QLabel(m_preview);
    m_status->setTextFormat(Qt::RichText);
    m_status->setFont(sized(font(), 0.78));
    m_status->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 153); padding: 6px; border-radius: 12px; }"));
    m_status->move(8, 8);
    faceColumn->addWidget(m_preview);
    auto* scanRow = new QHBoxLayout;
    m_scan = new QPushButton(faceBox);
    m_test = new QPushButton(QStringLiteral("Test"), faceBox);
    m_match = new QLabel(faceBox);
    m_match->setFont(sized(font(), 1, true));
    scanRow->addWidget(m_scan);
    scanRow->addWidget(m_test);
    scanRow->addStretch(1);
    scanRow->addWidget(m_match);
    faceColumn->addLayout(scanRow);
    auto* hint = wrapped(
        QStringLiteral("Look at the screen and turn your head a little, in the light you usually work in."), faceBox);
    hint->setFont(sized(font(), 0.78));
    secondary(hint);
    faceColumn->addWidget(hint);
    column->addWidget(faceBox);

    m_enabled = new QCheckBox(QStringLiteral("Unlock with my face"), this);
    column->addWidget(m_enabled);

    auto* actions = new QHBoxLayout;
    m_accessibility = new QPushButton(QStringLiteral("Open Accessibility Settings"), this);
    m_remove = new QPushButton(QStringLiteral("Remove Face Unlock"), this);
    QPalette red = m_remove->palette();
    red.setColor(QPalette::ButtonText, NamedColors::color(NamedColor::Red));
    m_remove->setPalette(red);
    actions->addWidget(m_accessibility);
    actions->addStretch(1);
    actions->addWidget(m_remove);
    column->addLayout(actions);

    auto* note = wrapped(QString::fromUtf8(kNote), this);
    note->setFont(sized(font(), 0.78));
    secondary(note);
    column->addWidget(note);
    column->addStretch(1);

    connect(m_understood, &QCheckBox::toggled, this, &FaceSetupView::refresh);
    connect(m_password, &QLineEdit::textChanged, this, &FaceSetupView::refresh);
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_save->isEnabled()) save();
    });
    connect(m_save, &QPushButton::clicked, this, &FaceSetupView::save);
    connect(m_scan, &QPushButton::clicked, this, [this] { m_engine.run(FaceUnlock::Mode::Enroll, 40); });
    connect(m_test, &QPushButton::clicked, this, [this] { m_engine.run(FaceUnlock::Mode::Test, 20); });
    connect(m_enabled, &QCheckBox::clicked, this, [](bool on) { Defaults::shared().set(kEnabled, on); });
    connect(m_accessibility, &QPushButton::clicked, this,
            [] { PermissionKinds::openSettings(PermissionKind::accessibility); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_engine.remove();
        Defaults::shared().set(kEnabled, false);
        m_note->clear();
        refresh();
    });
    connect(&m_engine, &FaceUnlock::changed, this, &FaceSetupView::refresh);
    connect(&PrivacyWatcher::shared(), &PrivacyWatcher::frameJudged, this, &FaceSetupView::refresh);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == kEnabled || key == kHasPassword) refresh();
    });
    refresh();
}

void FaceSetupView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A camera plugged in or taken out since.
    m_camera = FaceSetup::cameraPresent();
    refresh();
}

void FaceSetupView::save() {
    if (m_checking || m_password->text().isEmpty()) return;
    QString password = m_password->text();
    // Emptied at once in both outcomes: the text lives only in this one copy while it is checked.
    m_password->clear();
    m_checking = true;
    m_note->clear();
    refresh();
    // The check runs on a worker (PAM waits after a wrong password); the window answers meanwhile.
    QPointer<FaceSetupView> self(this);
    m_engine.savePassword(password, [self](FaceUnlock::SaveResult result) {
        if (!self) return;
        self->m_checking = false;
        self->m_note->setText(FaceUnlock::saveNote(result));
        self->refresh();
    });
    password.fill(QChar(0));
}

void FaceSetupView::refresh() {
    using Mode = FaceUnlock::Mode;
    const Defaults& d = Defaults::shared();
    const bool understood = m_understood->isChecked();
    const bool hasPassword = d.boolValue(kHasPassword);
    const bool prints = !m_engine.references().isEmpty();
    const Mode mode = m_engine.mode();

    m_password->setPlaceholderText(hasPassword ? QStringLiteral("Saved \u2014 enter again to change")
                                               : QStringLiteral("Password"));
    m_password->setEnabled(!m_checking);
    m_save->setEnabled(understood && !m_password->text().isEmpty() && !m_checking);
    m_note->setVisible(!m_note->text().isEmpty());

    m_status->setVisible(mode != Mode::Idle);
    if (mode != Mode::Idle) {
        const bool seen = mode == Mode::Watch ? PrivacyWatcher::shared().faceSeen() : m_engine.faceSeen();
        const QString symbol = Symbols::glyph(seen ? QStringLiteral("face.smiling") : QStringLiteral("eye.slash"));
        m_status->setText(QStringLiteral("<span style=\"font-family:'%1'\">%2</span> %3")
                              .arg(Symbols::font(12).family(), symbol,
                                   seen ? QStringLiteral("Face found") : QStringLiteral("No face")));
        m_status->adjustSize();
    }

    const bool enrolling = mode == Mode::Enroll;
    m_scan->setText(enrolling ? QStringLiteral("Scanning\u2026 %1/%2").arg(m_engine.enrolled()).arg(kEnrolFrames)
                              : QStringLiteral("Scan My Face"));
    m_preview->setNoCamera(!m_camera);
    m_scan->setEnabled(understood && !enrolling && m_camera);
    m_test->setEnabled(prints && m_camera);

    const std::optional<float> distance = m_engine.lastDistance();
    const bool showMatch = mode == Mode::Test && distance.has_value();
    m_match->setVisible(showMatch);
    if (showMatch) {
        const bool matched = *distance <= FaceUnlock::threshold();
        m_match->setText(matched ? QStringLiteral("\u2713 Match") : QStringLiteral("\u2717 No match"));
        tint(m_match, NamedColors::color(matched ? NamedColor::Green : NamedColor::Red));
    }

    m_enabled->setChecked(d.boolValue(kEnabled));
    m_enabled->setEnabled(hasPassword && prints);
}

namespace {

// The window around the view: closing it ends an enrolment or a test, never an unlock or a watch.
class SetupWindow : public QWidget {
public:
    explicit SetupWindow(FaceUnlock& engine) : m_engine(engine) {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setWindowTitle(FaceSetup::kTitle);
        setFixedSize(FaceSetupView::kWidth, 640);
        setPalette(WindowLook::palette());
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new FaceSetupView(engine, this), 0, Qt::AlignTop | Qt::AlignHCenter);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        const FaceUnlock::Mode mode = m_engine.mode();
        if (mode == FaceUnlock::Mode::Unlock || mode == FaceUnlock::Mode::Watch) return;
        m_engine.stopCamera();
        PrivacyWatcher::shared().watch();
    }

private:
    FaceUnlock& m_engine;
};

std::function<bool()>& cameraCheck() {
    static std::function<bool()> check;
    return check;
}

QPointer<QWidget>& theWindow() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

namespace FaceSetup {

void show() {
    QPointer<QWidget>& window = theWindow();
    if (!window) {
        window = new SetupWindow(FaceUnlock::shared());
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = window->geometry();
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* window() { return theWindow(); }

bool cameraPresent() { return cameraCheck() ? cameraCheck()() : CameraAccess::present(); }

void setCameraCheck(std::function<bool()> check) { cameraCheck() = std::move(check); }

} // namespace FaceSetup
