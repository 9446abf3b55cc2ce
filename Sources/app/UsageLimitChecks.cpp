#include "app/DiagnosticRuns.h"

#include "clipboard/Clipboard.h"
#include "media/AppVolumes.h"

#include <QStringList>

#include <cmath>

namespace Checks {

QList<Check> usageLimitChecks() {
    return {
        Check::that("boost limiter keeps peaks under full scale",
                    [] {
                        float samples[] = {0.5f, 2.0f, -1.8f, 0.1f};
                        AudioBuffer buffer{samples, sizeof samples};
                        Limiter limiter;
                        AppTap::limit(std::span(&buffer, 1), limiter);
                        for (float s : samples)
                            if (std::abs(s) > 0.9501f) return false;
                        return limiter.reduction < 1.0f && samples[0] > 0;
                    }),
        Check::that("clipboard: pinned first, then newest, for the list and 1–9",
                    [] {
                        // Setting the items only publishes them: the history file stays as it is.
                        Clipboard& clipboard = Clipboard::shared();
                        const QList<Clip> kept = clipboard.items();
                        const auto clip = [](const QString& text, bool pinned) {
                            Clip c;
                            c.text = text;
                            c.pinned = pinned;
                            return c;
                        };
                        clipboard.setItems({clip("a", false), clip("b", true), clip("c", false)});
                        QStringList texts;
                        for (const Clip& clip : clipboard.ordered()) texts << clip.text.value_or(QString());
                        clipboard.setItems(kept);
                        return texts == QStringList{"b", "a", "c"};
                    }),
    };
}

} // namespace Checks
