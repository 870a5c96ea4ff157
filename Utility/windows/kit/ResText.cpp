#include "windows/kit/ResText.h"

#include "res/StringTable.h"

QString ResText(int id) {
    const std::string_view text = LoadResString(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The table's texts use printf conversions; QString::asprintf takes "%s" as UTF-8, so a
// Japanese argument stays intact.
QString ResFormat(int id, const QString& arg) {
    const QByteArray format = ResText(id).toUtf8();
    return QString::asprintf(format.constData(), arg.toUtf8().constData());
}

QString ResFormat(int id, int arg) {
    const QByteArray format = ResText(id).toUtf8();
    return QString::asprintf(format.constData(), arg);
}
