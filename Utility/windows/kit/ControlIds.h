#pragma once
// Controls carry their numeric control id as objectName ("1006"). A .ui layout cannot name a
// widget with a number, so it names it "id1006", or names it for what it is and gives the id
// as the property controlId; ApplyControlIds turns either into the id.
#include <QString>
#include <QWidget>

void ApplyControlIds(QWidget* root);

// The control of an id below root, or nullptr.
template <typename T>
T* Control(const QWidget* root, int id) {
    return root->findChild<T*>(QString::number(id));
}
