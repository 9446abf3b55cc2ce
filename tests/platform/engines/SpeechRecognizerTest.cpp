// The offline recogniser on real speech: espeak-ng says a phrase, the test brings it to 16 kHz and
// pocketsphinx's English model hears words in it, read from a file and through a private sound
// server's microphone. Also which environments count as English.
#include "platform/engines/SpeechRecognizer.h"
#include "support/PulseSession.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <thread>

namespace {

// The samples of a mono 16-bit PCM WAV file at 16 kHz (linear interpolation from its own rate).
QByteArray pcm16k(const QByteArray& wav) {
    // RIFF chunks: "fmt " gives the rate, "data" the samples.
    int rate = 0;
    QByteArray data;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        if (id == "fmt ") rate = int(qFromLittleEndian<quint32>(wav.constData() + at + 12));
        if (id == "data") data = wav.mid(at + 8, size);
        at += 8 + size + (size & 1);
    }
    if (rate <= 0 || data.isEmpty()) return {};
    const auto* in = reinterpret_cast<const qint16*>(data.constData());
    const qsizetype n = data.size() / 2;
    const qsizetype m = n * 16000 / rate;
    QByteArray out(m * 2, Qt::Uninitialized);
    auto* o = reinterpret_cast<qint16*>(out.data());
    for (qsizetype i = 0; i < m; ++i) {
        const double x = double(i) * rate / 16000;
        const qsizetype k = qMin<qsizetype>(qsizetype(x), n - 2);
        const double f = x - double(k);
        o[i] = qint16(in[k] * (1 - f) + in[k + 1] * f);
    }
    return out;
}

} // namespace

TEST(SpeechRecognizer, HearsWordsInASpokenPhrase) {
    const std::optional<Speech::Model> model = Speech::englishModel();
    if (!model) GTEST_SKIP() << "the English speech model is not installed";
    const QString espeak = QStandardPaths::findExecutable("espeak-ng");
    if (espeak.isEmpty()) GTEST_SKIP() << "espeak-ng is not installed";
    QTemporaryDir dir;
    const QString wavPath = dir.filePath("phrase.wav");
    ASSERT_EQ(QProcess::execute(espeak, {"-s", "130", "-w", wavPath, "hello world"}), 0);
    QFile wav(wavPath);
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray pcm = pcm16k(wav.readAll());
    ASSERT_GT(pcm.size(), 16000) << "at least half a second of speech";

    QString heard;
    std::thread worker([&] { heard = Speech::decode(*model, pcm); }); // blocking: never on the main thread
    worker.join();
    EXPECT_FALSE(heard.trimmed().isEmpty());
    EXPECT_TRUE(Speech::decode(*model, QByteArray(32000, '\0')).trimmed().isEmpty()) << "silence says nothing";
}

TEST(SpeechRecognizer, AMissingModelFileMeansNoModel) {
    QTemporaryDir dir;
    EXPECT_FALSE(Speech::englishModel(dir.path()));
}

TEST(SpeechRecognizer, OnlyAnEnglishMessagesLanguageCounts) {
    const struct {
        const char *all, *messages, *lang;
        bool english;
    } cases[] = {
        {"", "", "", true},
        {"", "", "C.UTF-8", true},
        {"", "", "POSIX", true},
        {"", "", "en_GB.UTF-8", true},
        {"", "", "de_DE.UTF-8", false},
        {"", "en_US.UTF-8", "de_DE.UTF-8", true},
        {"", "fr_FR.UTF-8", "en_US.UTF-8", false},
        {"de_AT.UTF-8", "en_US.UTF-8", "en_US.UTF-8", false},
        {"", "", "eo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.all) + "|" + c.messages + "|" + c.lang);
        EXPECT_EQ(Speech::englishMessages(c.all, c.messages, c.lang), c.english);
    }
}

TEST(SpeechRecognizer, HearsAPhrasePlayedIntoTheDefaultMicrophone) {
    const std::optional<Speech::Model> model = Speech::englishModel();
    if (!model) GTEST_SKIP() << "the English speech model is not installed";
    const QString espeak = QStandardPaths::findExecutable("espeak-ng");
    const QString paplay = QStandardPaths::findExecutable("paplay");
    if (espeak.isEmpty() || paplay.isEmpty()) GTEST_SKIP() << "espeak-ng or paplay is not installed";
    PulseSession pulse;
    LUMBRA_REQUIRE_PULSE(pulse);
    // The microphone hears what the default output plays: its monitor as a plain source (Qt lists
    // no monitors among the inputs).
    ASSERT_TRUE(pulse.pactl({"load-module", "module-remap-source", "source_name=speech", "master=one.monitor"}));
    ASSERT_TRUE(pulse.pactl({"set-default-source", "speech"}));
    // Qt may still take the session's silent microphone for the default: it goes.
    ASSERT_TRUE(pulse.pactl({"unload-module", "module-null-source"}));
    QTemporaryDir dir;
    const QString wav = dir.filePath("phrase.wav");
    ASSERT_EQ(QProcess::execute(espeak, {"-s", "130", "-w", wav, "hello world"}), 0);

    ASSERT_TRUE(Speech::hasInput());
    const std::unique_ptr<SpeechRecognizer> recogniser = Speech::microphone(*model);
    QSignalSpy finished(recogniser.get(), &SpeechRecognizer::finished);
    QSignalSpy failed(recogniser.get(), &SpeechRecognizer::failed);
    ASSERT_TRUE(recogniser->start());
    QProcess play;
    play.start(paplay, {"--device=one", wav});
    ASSERT_TRUE(play.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return play.state() == QProcess::NotRunning; }, 15000));
    recogniser->endAudio();
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 15000));
    ASSERT_TRUE(failed.isEmpty()) << "the model did not load";
    EXPECT_FALSE(finished.first().first().toString().trimmed().isEmpty()) << "nothing heard";
}
