// Which kernel device messages belong to a subsystem: the field must be whole and exact, and a
// message cut short or without the field belongs to none.
#include "platform/system/KernelEvents.h"

#include <gtest/gtest.h>

namespace {

QByteArray message(std::initializer_list<const char*> fields) {
    QByteArray out;
    for (const char* f : fields) out.append(f).append('\0');
    return out;
}

} // namespace

TEST(KernelEvents, AMessageConcernsOnlyItsOwnSubsystem) {
    struct Case {
        const char* name;
        QByteArray message;
        bool backlight;
    };
    const Case cases[] = {
        {"a change of a backlight",
         message({"change@/devices/pci0000:00/0000:00:02.0/drm/card0/card0-eDP-1/intel_backlight", "ACTION=change",
                  "SUBSYSTEM=backlight", "SOURCE=sysfs"}),
         true},
        {"a new backlight", message({"add@/devices/platform/acpi_video0", "ACTION=add", "SUBSYSTEM=backlight"}), true},
        {"a battery", message({"change@/devices/BAT0", "ACTION=change", "SUBSYSTEM=power_supply"}), false},
        {"a longer name", message({"add@/x", "SUBSYSTEM=backlights"}), false},
        {"a name inside another field", message({"add@/x", "DEVPATH=SUBSYSTEM=backlight"}), false},
        {"the value cut short", message({"add@/x", "SUBSYSTEM=backl"}), false},
        {"no terminating NUL", QByteArray("add@/x\0SUBSYSTEM=backlight", 26), true},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(KernelEvents::concerns(c.message, "backlight"), c.backlight) << c.name;
}
