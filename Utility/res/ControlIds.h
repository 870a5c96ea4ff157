#pragma once
// Controls carry their numeric control id as objectName ("1006"). A .ui layout cannot name a
// widget with a number, so it names it "id1006"; ApplyControlIds turns those names into ids.
#include <QString>
#include <QWidget>

void ApplyControlIds(QWidget* root);

// The control of an id below root, or nullptr.
template <typename T>
T* Control(const QWidget* root, int id) {
    return root->findChild<T*>(QString::number(id));
}
