#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class FaceUnlock;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The face-unlock camera's picture, as the engine's frames pass by, while it is on screen and some
// camera run is active; black otherwise, and "No camera" on a computer without one. It never opens
// the camera itself.
class FaceCameraPreview : public QWidget {
    Q_OBJECT
public:
    explicit FaceCameraPreview(FaceUnlock& engine, QWidget* parent = nullptr);
    ~FaceCameraPreview() override;

    // The picture on show; null while there is none.
    const QImage& picture() const { return m_picture; }
    bool viewing() const { return m_viewer != 0; }
    void showPicture(const QImage& picture);
    // What the empty box says: "No camera" when there is none, nothing otherwise.
    QString emptyText() const { return m_noCamera ? QStringLiteral("No camera") : QString(); }
    void setNoCamera(bool none);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void stopViewing();

    FaceUnlock& m_engine;
    QImage m_picture;
    int m_viewer = 0;
    bool m_noCamera = false;
};

// The setup view: the warning, the login password, the face scan and test, the switch, removal
// and the note. It follows the engine's state as it changes. Without a camera the preview says so
// and the scan and the test are off.
class FaceSetupView : public QWidget {
    Q_OBJECT
public:
    // Whether this computer has a camera is looked at again each time the view is shown.
    explicit FaceSetupView(FaceUnlock& engine, QWidget* parent = nullptr);

    static constexpr int kWidth = 460;

    QCheckBox* understood() const { return m_understood; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* checkAndSave() const { return m_save; }
    QLabel* passwordNote() const { return m_note; }
    FaceCameraPreview* preview() const { return m_preview; }
    QLabel* faceStatus() const { return m_status; }
    QPushButton* scan() const { return m_scan; }
    QPushButton* test() const { return m_test; }
    QLabel* match() const { return m_match; }
    QCheckBox* unlockWithFace() const { return m_enabled; }
    QPushButton* openAccessibility() const { return m_accessibility; }
    QPushButton* remove() const { return m_remove; }
    // Whether a password check is under way.
    bool checking() const { return m_checking; }

    // Brings labels and enabled states in line with the engine and the settings.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();

    FaceUnlock& m_engine;
    bool m_camera = true;
    QCheckBox* m_understood;
    QLineEdit* m_password;
    QPushButton* m_save;
    QLabel* m_note;
    FaceCameraPreview* m_preview;
    QLabel* m_status;
    QPushButton* m_scan;
    QPushButton* m_test;
    QLabel* m_match;
    QCheckBox* m_enabled;
    QPushButton* m_accessibility;
    QPushButton* m_remove;
    bool m_checking = false;
};

// The one setup window, made on first use and kept: closing hides it with its state as left. It
// wears the dark look of our other windows.
namespace FaceSetup {
inline const QString kTitle = QStringLiteral("Set Up Face Unlock");
// Shows the window, in front; the same one every time.
void show();
// Whether this computer has a camera: any camera device unless replaced (tests with a stand-in
// camera); an empty check puts the real one back.
bool cameraPresent();
void setCameraCheck(std::function<bool()> check);
// The window, none before the first show.
QWidget* window();
} // namespace FaceSetup
