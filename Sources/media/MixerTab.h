#pragma once

#include "media/AppVolumes.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>

class AudioControls;
class BoostRow;
class IslandButton;
class IslandSlider;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SymbolButton;
class TextLine;
class VolumeBoost;

// The panel's sound mixer: three cards side by side, the output with its volume, mute, boost and
// devices, the input with the microphone switch and its devices, and one volume per application
// that plays sound. Follows the three models; each time it comes on screen the application list
// is rebuilt.
class MixerTab : public QWidget {
    Q_OBJECT
public:
    explicit MixerTab(QWidget* parent = nullptr);
    // `refresh` rebuilds the application list each time the tab shows (apps.refresh() unless a
    // test counts).
    MixerTab(AudioControls& audio, AppVolumes& apps, VolumeBoost& boost, std::function<void(AppVolumes&)> refresh,
             QWidget* parent = nullptr);

    // One application's row as drawn.
    struct AppRow {
        AppVolumes::Entry entry;
        QLabel* icon = nullptr; // none when the application has none
        TextLine* name = nullptr;
        IslandSlider* slider = nullptr;
        TextLine* percent = nullptr;
    };

    SymbolButton* muteButton() const { return m_mute; }
    IslandSlider* volumeSlider() const { return m_volume; }
    TextLine* volumeLabel() const { return m_volumeLabel; }
    BoostRow* boostRow() const { return m_boost; }
    IslandButton* micButton() const { return m_mic; }
    // Device rows, checked when the device is the default; their text is the device's name.
    QList<QAbstractButton*> outputRows() const { return m_outputRows; }
    QList<QAbstractButton*> inputRows() const { return m_inputRows; }
    QList<AppRow> appRows() const { return m_appRows; }
    TextLine* nothingPlaying() const { return m_nothing; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncAudio();
    void syncDevices(QVBoxLayout* column, QList<QAbstractButton*>& rows, bool output, quint32 selected);
    void buildApps();
    void rebuildApps(const QList<AppVolumes::Entry>& playing);
    void syncLevels();

    AudioControls& m_audio;
    AppVolumes& m_apps;
    std::function<void(AppVolumes&)> m_refresh;
    SymbolButton* m_mute;
    IslandSlider* m_volume;
    TextLine* m_volumeLabel;
    BoostRow* m_boost;
    QVBoxLayout* m_outputColumn;
    IslandButton* m_mic;
    QVBoxLayout* m_inputColumn;
    TextLine* m_nothing;
    QScrollArea* m_appScroll;
    QVBoxLayout* m_appColumn;
    QList<QAbstractButton*> m_outputRows;
    QList<QAbstractButton*> m_inputRows;
    QList<AppRow> m_appRows;
};
