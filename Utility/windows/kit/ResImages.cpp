#include "windows/kit/ResImages.h"

#include <mutex>

// The resources live in this static library; registering them explicitly keeps the linker
// from dropping them.
static void InitResources() {
    Q_INIT_RESOURCE(Resources);
}

namespace {
void EnsureResources() {
    static std::once_flag once;
    std::call_once(once, InitResources);
}
}  // namespace

QPixmap ResBitmap(int id) {
    EnsureResources();
    return QPixmap(QString(":/images/bitmap%1.png").arg(id));
}

QIcon ResIcon(int id) {
    EnsureResources();
    QIcon icon;
    const int sizes[] = {16, 32, 48, 64, 128};
    for (int size : sizes) {
        const QString path = QString(":/images/icon%1-%2.png").arg(id).arg(size);
        if (QPixmap(path).isNull()) continue;
        icon.addFile(path, QSize(size, size));
    }
    return icon;
}
