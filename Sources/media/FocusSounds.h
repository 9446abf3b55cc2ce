#pragma once

#include "media/FocusEngine.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

// Generated background sounds for concentration (rain, brown noise, wind, waves) at a chosen
// volume, optionally for a limited number of minutes. Nothing is stored: every launch starts
// from rain at 0.4 without a limit.
class FocusSounds : public QObject {
    Q_OBJECT
public:
    static FocusSounds& shared();
    // Plays through `engine`; the shared model plays on the sound server's default output.
    explicit FocusSounds(std::unique_ptr<FocusEngine> engine, QObject* parent = nullptr);
    ~FocusSounds() override;

    // "Rain", "Brown Noise", "Wind", "Waves": the kinds offered, in order.
    static QStringList kinds();

    QString kind() const { return m_kind; }
    // While playing, the sound restarts at once with the new kind.
    void setKind(const QString& kind);
    bool playing() const { return m_playing; }
    double volume() const { return m_volume; }
    // 0...1, heard at once, and kept for the next start.
    void setVolume(double volume);
    // Minutes of playback from the next start on; 0 or less plays until stopped.
    int limit() const { return m_limit; }
    void setLimit(int minutes);
    // When the running sound stops by itself; kept after a stop until the next start.
    std::optional<QDateTime> stopAt() const { return m_stopAt; }

    // Plays the current kind with fresh generator state; without an output nothing plays and
    // `playing` stays false. Does nothing while playing.
    void start();
    void stop();
    // Every second: ends timed playback once its time has come, and a sound the output dropped.
    void tick();

signals:
    void kindChanged(const QString& kind);
    void playingChanged(bool playing);
    void volumeChanged(double volume);
    void limitChanged(int minutes);

private:
    void setPlaying(bool playing);

    std::unique_ptr<FocusEngine> m_engine;
    QString m_kind = QStringLiteral("Rain");
    bool m_playing = false;
    double m_volume = 0.4;
    int m_limit = 0;
    std::optional<QDateTime> m_stopAt;
    // Read by the audio thread once per buffer.
    std::atomic<float> m_level{0.4f};
    // Last, so it goes first: the audio thread stops before what it reads is gone.
    std::unique_ptr<FocusEngine::Stream> m_stream;
};
