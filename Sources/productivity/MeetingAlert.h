#pragma once

// The full-screen alert shortly before a meeting starts. No events are loaded yet, so it never shows.
namespace MeetingAlert {
// Shows the alert once per event inside "calendar.alertTiming" minutes before its start.
void check();
} // namespace MeetingAlert
