#pragma once
// The connecting dialog's text for each state a dial reports.

// The string id of the state's progress text, 0 for a state that has none.
int DialProgressText(unsigned state);
