#pragma once

#include "platform/x11/Pasteboard.h"

#include <QMap>
#include <QMimeData>
#include <QPointer>

#include <functional>
#include <utility>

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
        time.reset();
    }
    void copyText(const QString& text) { copy({{"text/plain", text.toUtf8()}}); }
    // Another program's copy that the server tells of as it happens, at its time.
    void copyTold(const QString& text, quint32 serverMs) {
        copyText(text);
        time = serverMs;
        for (const auto& [context, changed] : std::as_const(watchers))
            if (context) changed();
    }

    qint64 changeCount() override { return count; }
    std::optional<quint32> changeTime() override { return time; }
    void watch(QObject* context, std::function<void()> changed) override {
        watchers.append({QPointer<QObject>(context), std::move(changed)});
    }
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
        time.reset();
        return ++count;
    }
    qint64 write(QMimeData* d) override {
        content.clear();
        for (const QString& f : d->formats()) content.insert(f, d->data(f));
        delete d;
        time.reset();
        return ++count;
    }

    QMap<QString, QByteArray> content;
    qint64 count = 0;
    std::optional<quint32> time;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> watchers;
    bool others = true; // false: a desktop that hides other programs' copies (Wayland)
    int formatReads = 0, dataReads = 0;
};
