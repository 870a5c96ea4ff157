#include "res/ControlIds.h"

#include <QRegularExpression>

void ApplyControlIds(QWidget* root) {
    static const QRegularExpression pattern(QStringLiteral("^id(\\d+)$"));
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const auto match = pattern.match(w->objectName());
        if (match.hasMatch()) w->setObjectName(match.captured(1));
    }
}
