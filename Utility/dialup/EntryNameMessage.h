#pragma once
// The message text for a refused entry name (caption IDS_ENTRY_CHECK_CAPTION).

// ValidateEntryName's code to the text id: 903 empty, 183 already used, 123 bad characters,
// 904 too long; 0 for every other code, which is accepted without a message.
int EntryNameMessage(int validationCode);
