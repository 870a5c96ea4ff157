#include "windows/kit/UiFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void ApplyJapaneseFont() {
    const QStringList wanted = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                                QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic")};
    const QStringList families = QFontDatabase::families();
    for (const QString& family : wanted) {
        if (!families.contains(family)) continue;
        QFont font = QApplication::font();
        font.setFamilies({family});
        QApplication::setFont(font);
        return;
    }
}
