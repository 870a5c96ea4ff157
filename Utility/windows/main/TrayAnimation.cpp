#include "windows/main/TrayAnimation.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPropertyAnimation>
#include <QWidget>

namespace {
constexpr int kAnimationMs = 200;
}

QWidget* AnimateCaption(QWidget& owner, const QRect& from, const QRect& to) {
    if (from.isEmpty() || to.isEmpty()) return nullptr;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;

    auto* outline =
        new QWidget(&owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    outline->setObjectName(QStringLiteral("trayAnimation"));
    outline->setAttribute(Qt::WA_ShowWithoutActivating);
    outline->setAttribute(Qt::WA_DeleteOnClose);
    outline->setAutoFillBackground(true);
    QPalette pal = outline->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    outline->setPalette(pal);
    outline->setWindowOpacity(0.6);
    // Only the caption bar flies, as on the desktop the utility comes from.
    const int bar = 20;
    QRect start(from.topLeft(), QSize(from.width(), std::min(bar, from.height())));
    QRect end(to.topLeft(), QSize(to.width(), std::min(bar, to.height())));
    outline->setGeometry(start);
    outline->show();

    auto* anim = new QPropertyAnimation(outline, "geometry", outline);
    anim->setDuration(kAnimationMs);
    anim->setStartValue(start);
    anim->setEndValue(end);
    QObject::connect(anim, &QPropertyAnimation::finished, outline, &QWidget::close);
    anim->start();
    return outline;
}
