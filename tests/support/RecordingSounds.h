#pragma once

#include "platform/audio/Sounds.h"

#include <QStringList>

// Takes the place of the sound system while it lives and keeps the theme events it was asked to play.
struct RecordingSounds : Sounds::Player {
    RecordingSounds() { Sounds::install(this); }
    ~RecordingSounds() override { Sounds::install(nullptr); }
    RecordingSounds(const RecordingSounds&) = delete;
    RecordingSounds& operator=(const RecordingSounds&) = delete;
    void play(const QString& eventId) override { played << eventId; }
    QStringList played;
};
