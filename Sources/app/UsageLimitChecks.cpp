#include "app/DiagnosticRuns.h"

#include "media/AppVolumes.h"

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
    };
}

} // namespace Checks
