#pragma once
// The layout shared by the status and result dialogs: a group with the
// connection time and the bytes sent and received, a group with the charge and the two amounts
// left, the note that charges are estimates, and OK. The two templates differ only in their
// ids, title and first group's text.
#include <QDialog>

#include "usage/ConnectionFigures.h"

struct FiguresTemplate {
    const char* title;
    const char* connectionGroupText;
    int connectionGroup;
    int chargeGroup;
    int note;
    int labels[6];  // time, sent, received, charge, free left, cap left
    int values[6];
};

// Builds the template's controls into dialog, each named for what it is and carrying its id as
// its control id; OK (id 1) accepts.
void BuildFiguresLayout(QDialog& dialog, const FiguresTemplate& t);
// Transfers the six texts into the value fields.
void ShowFigures(QDialog& dialog, const FiguresTemplate& t, const ConnectionFigures& figures);
