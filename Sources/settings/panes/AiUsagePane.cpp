/*
 * Describes the AI Usage page as data, from the tab switch through agent islands, accounts and
 * display choices to warnings and sounds. A row either ties a control to a settings key (toggle,
 * picker), or has an empty key and stands for an action, a link to another page or content
 * supplied under an id. The function reads no settings and runs nothing; it only pairs keys with
 * controls and their defaults.
 */
#include "settings/SettingsPanes.h"

// The toggles start on, except ai.compact, and the menu bar picker starts at "Off", which has to
// be one of its own options. Two keys are shared with the All Tools page: tab.aiUsage, for which a
// second toggle is built there with the same default of true, and ai.agentActivity, whose state a
// link there displays. Change a key or the tab's default in both places, or the two pages
// disagree.
QList<Section> SettingsPanes::aiUsageSections() {
    using C = NamedColor;
    using K = RowKind;
    // Titles do not identify rows: "Session Cost Summary" occurs twice, once with ai.turnCost and
    // once with ai.sessionCost, and two buttons are labelled "Preview". The key separates the
    // toggles, while the preview rows have no key and differ only by icon, color and text. Long
    // subtitles are adjacent string literals, which the compiler joins with nothing between them,
    // so a break between words needs its own space, as in "today's " before "API estimate." The
    // accounts row is blank apart from its id, "aiAccounts".
    return {
        makeSection("Tab",
                    {
                        makeRow("sparkles", C::Teal, "AI Usage Tab",
                                "Usage from Claude, Codex, Cursor, Antigravity and Copilot, read on this computer",
                                "tab.aiUsage", K::toggle(true)),
                        makeRow("rectangle.split.1x2", C::Teal, "Compact Layout",
                                "Show Claude Code or Codex as two small cards: limits with reset times, and today's "
                                "API estimate.",
                                "ai.compact", K::toggle(false)),
                    }),
        makeSection(
            "Live Agent Activity",
            {
                makeRow("apple.terminal.fill", C::Indigo, "Agent Permission Islands",
                        "Show a notch island the moment Claude Code or Codex needs permission or input, with a "
                        "jump-to-terminal button",
                        "ai.agentActivity", K::toggle(true)),
                makeRow("hand.raised.fill", C::Orange, "Approve & Deny from the Notch",
                        "Answer Claude Code and Codex permission prompts right in the island. Pauses the agent "
                        "until you click — or times out to the terminal.",
                        "ai.agentApprovals", K::toggle(true)),
                makeRow("dollarsign.circle.fill", C::Green, "Session Cost Summary",
                        "After each Claude Code reply, show the conversation's estimated API cost and what that "
                        "reply cost.",
                        "ai.turnCost", K::toggle(true)),
            }),
        makeSection("Accounts & Credentials",
                    {
                        makeRow("", C::Clear, "", "", "", K::dynamic("aiAccounts")),
                    }),
        makeSection("Menu Bar",
                    {
                        makeRow("menubar.rectangle", C::Gray, "Menu Bar Readout",
                                "When AI Usage is in the menu bar, show the tightest limit beside its icon.",
                                "ai.menuBarReadout", K::picker({"Off", "Percent", "Reset Time"}, "Off")),
                    }),
        makeSection("Usage Display",
                    {
                        makeRow("sparkles", C::Teal, "Claude", "", "ai.show.claude", K::toggle(true)),
                        makeRow("chevron.left.forwardslash.chevron.right", C::Teal, "Codex", "", "ai.show.codex",
                                K::toggle(true)),
                        makeRow("arrow.uturn.backward", C::Gray, "Reset Sections",
                                "Show every provider Lumbra finds, in the order it finds them", "", K::button("Reset")),
                    }),
        makeSection("Privacy",
                    {
                        makeRow("eye.slash.fill", C::Purple, "Hide Personal Information",
                                "Mask project names, paths and account emails on the AI Usage tab. Display only — "
                                "nothing stored changes, and the real values return when you turn this off.",
                                "ai.hidePersonal", K::toggle(true)),
                    }),
        makeSection(
            "Notifications",
            {
                makeRow("bell.badge", C::Teal, "Preview Usage Warning",
                        "Show a sample Claude quota warning on the notch.", "", K::button("Preview")),
                makeRow("dollarsign.circle", C::Orange, "Preview Session Cost Summary",
                        "Show a sample conversation total and its latest reply.", "", K::button("Preview")),
                makeRow("bell.fill", C::Teal, "Limit Warnings",
                        "Notify as a session or weekly limit runs low, runs out and resets.", "ai.limitWarnings",
                        K::toggle(true)),
                makeRow("arrow.clockwise.circle.fill", C::Teal, "Keep Claude Sign-In Fresh",
                        "Claude Code's sign-in lapses after a few hours unless the claude command runs. When it "
                        "has, Lumbra starts claude for a few seconds in the background so it renews itself. "
                        "Lumbra never touches the token.",
                        "ai.renewClaudeSignIn", K::toggle(true)),
                makeRow("dollarsign.circle.fill", C::Orange, "Session Cost Summary",
                        "When Claude Code finishes a turn, show the session's API estimate and what the turn "
                        "cost. Click it to go back to the session.",
                        "ai.sessionCost", K::toggle(true)),
            }),
        makeSection("Sound Notifications",
                    {
                        makeRow("speaker.wave.2.fill", C::Blue, "AI Notification Sounds",
                                "Choose the sounds for AI usage alerts and agent approvals on the Popups page.", "",
                                K::navigate("popups")),
                    }),
    };
}
