#pragma once

class FocusSounds;
class QWidget;

// The Timer pane's live rows over the shared countdown and the focus-sound player: "timerStatus",
// "timerQuickStart", "pomodoroStats", "focusSounds" and "mascot".
void registerTimerRows();

// The focus-sound row over a player, following its changes.
QWidget* makeFocusSoundsRow(FocusSounds& player, QWidget* parent);
