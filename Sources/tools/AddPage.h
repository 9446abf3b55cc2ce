#pragma once

#include <QWidget>

// The all-tools page of the header, with pinning of tools and applications. Not built yet: the page
// says so.
class AddPage : public QWidget {
    Q_OBJECT
public:
    explicit AddPage(QWidget* parent = nullptr);

    static QString text();
};
