// A transcript in the agent's folder may be anything: what is no plain file, or is larger than any
// transcript, is passed over at once; a cut-short one gives what its whole lines hold.
#include "agents/AIUsage.h"
#include "platform/files/ReadFile.h"
#include "support/HostileFiles.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

TEST(TranscriptFiles, HostileTranscriptsAnswerAtOnce) {
    const QDateTime now(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc());
    const QByteArray line = R"({"type":"assistant","requestId":"r1","timestamp":"2026-03-14T11:00:00.000Z",)"
                            R"("message":{"id":"m1","model":"claude-sonnet-4","usage":{"input_tokens":700}}})"
                            "\n";
    const QByteArray good = line + QByteArray(line).replace("r1", "r2").replace("m1", "m2");
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("s.jsonl");
        putHostile(path, c.kind, good, ReadFile::kTranscript + 1);
        const AIUsage::FileScan scan = AIUsage::claudeFile(path, now);
        qint64 tokens = 0;
        for (const auto& models : scan.days)
            for (const auto& totals : models) tokens += totals.tokens;
        // Cut, or spoilt, where its second line begins, the first still counts; anything else holds
        // nothing to count.
        const bool firstLineWhole = c.kind == Hostile::Truncated || c.kind == Hostile::InvalidUtf8;
        EXPECT_EQ(tokens, firstLineWhole ? 700 : 0);
    }
}
