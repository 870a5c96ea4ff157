#include "windows/kit/ControlIds.h"

#include <QRegularExpression>
#include <QVariant>

void ApplyControlIds(QWidget* root) {
    static const QRegularExpression pattern(QStringLiteral("^id(\\d+)$"));
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (const QVariant id = w->property("controlId"); id.isValid()) {
            w->setObjectName(QString::number(id.toInt()));
            continue;
        }
        const auto match = pattern.match(w->objectName());
        if (match.hasMatch()) w->setObjectName(match.captured(1));
    }
}
