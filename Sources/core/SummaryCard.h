#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

// One short-lived summary island: what a coding agent's turn cost, how much of a usage limit is
// used, which application drains the battery. Any feature may build one; the agents' model shows
// it. Two cards are the same exactly when their ids are.
struct SummaryCard {
    QUuid id = QUuid::createUuid();
    QString header;
    QString value;
    QString label;
    QString detail;
    QColor tint;
    std::optional<QImage> image;
    std::function<void()> action;

    bool operator==(const SummaryCard& other) const { return id == other.id; }
};
