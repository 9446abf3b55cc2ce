#pragma once

#include "platform/x11/Pasteboard.h"

#include <QMap>
#include <QMimeData>

// A clipboard in memory that takes the system one's place while it lives. `copy` is another
// program taking the clipboard; the model's own writes go through write and clear.
struct FakePasteboard : Pasteboard::Board {
    FakePasteboard() { Pasteboard::install(this); }
    ~FakePasteboard() override { Pasteboard::install(nullptr); }
    FakePasteboard(const FakePasteboard&) = delete;
    FakePasteboard& operator=(const FakePasteboard&) = delete;

    // Another program's copy of these types.
    void copy(const QMap<QString, QByteArray>& types) {
        content = types;
        ++count;
    }
    void copyText(const QString& text) { copy({{"text/plain", text.toUtf8()}}); }

    qint64 changeCount() override { return count; }
    bool seesOtherPrograms() override { return others; }
    QStringList formats() override {
        ++formatReads;
        return content.keys();
    }
    QByteArray data(const QString& format) override {
        ++dataReads;
        return content.value(format);
    }
    std::optional<QString> plainText() override {
        if (!content.contains("text/plain")) return std::nullopt;
        return QString::fromUtf8(content.value("text/plain"));
    }
    qint64 clear() override {
        content.clear();
        return ++count;
    }
    qint64 write(QMimeData* d) override {
        content.clear();
        for (const QString& f : d->formats()) content.insert(f, d->data(f));
        delete d;
        return ++count;
    }

    QMap<QString, QByteArray> content;
    qint64 count = 0;
    bool others = true; // false: a desktop that hides other programs' copies (Wayland)
    int formatReads = 0, dataReads = 0;
};
