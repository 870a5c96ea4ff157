#pragma once
// Texts of the string table for the windows.
#include <QString>

#include "res/StringIds.h"

// The text of a string id ("" when the table lacks it).
QString ResText(int id);

// The text of a string id used as a printf format with one text argument ("%s").
QString ResFormat(int id, const QString& arg);
// ... with one integer argument ("%d").
QString ResFormat(int id, int arg);
