#pragma once

// The editor's commands, sent by its keyboard listener straight to handleCommandMessage.
// 0xC0A6 to 0xC0A9 are unused and do nothing.
enum EditorCommandId
{
    toggleSettingsPanelCommandId = 0xC0A1,
    switchStateSlotCommandId = 0xC0A2,
    toggleBypassCommandId = 0xC0A3,
    copyActiveSlotCommandId = 0xC0A4,
    cycleClipModeCommandId = 0xC0A5,
    togglePresetBrowserCommandId = 0xC0AA,
    nextPresetCommandId = 0xC0AB,
    previousPresetCommandId = 0xC0AC,
    toggleDeveloperPanelCommandId = 0xC0AD,
};
