#pragma once
// A control's objectName says what it is ("pinEdit"); its numeric control id ("1006") is the
// property controlId, set in the .ui layout or by SetControlId for controls built in code, so
// tests and code that speak of the system's ids find a control with Control<T>(root, id).
#include <QVariant>
#include <QWidget>

inline constexpr const char* kControlIdProperty = "controlId";

// Gives w its control id (widgets built in code; the .ui layouts set the property themselves).
void SetControlId(QWidget* w, int id);

// The control id of w, or 0 if it has none.
int ControlIdOf(const QWidget* w);

// The first control below root (depth first, as findChild) whose control id is id, or nullptr.
template <typename T>
T* Control(const QWidget* root, int id) {
    for (T* w : root->findChildren<T*>()) {
        if (ControlIdOf(w) == id) return w;
    }
    return nullptr;
}
