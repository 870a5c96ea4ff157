#pragma once
// The operator's default entry in slot 0: created on first use, when the private phonebook does
// not exist yet.
class CDialupManager;

int CreateFactoryEntry(CDialupManager& dialup);
// Creates the factory entry when the private phonebook file does not exist; its result, or 0.
int EnsureFactoryEntry(CDialupManager& dialup);
