#include "windows/kit/ControlIds.h"

void SetControlId(QWidget* w, int id) {
    w->setProperty(kControlIdProperty, id);
}

int ControlIdOf(const QWidget* w) {
    const QVariant id = w->property(kControlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}
