#pragma once

#include "notifications/BannerMirror.h"

#include <QWidget>

// The island that mirrors one notification banner, with its own reply field. Draws nothing yet.
class BannerView : public QWidget {
    Q_OBJECT
public:
    BannerView(const BannerMirror::Banner& banner, QWidget* parent = nullptr);
    const BannerMirror::Banner& banner() const { return m_banner; }

private:
    BannerMirror::Banner m_banner;
};
