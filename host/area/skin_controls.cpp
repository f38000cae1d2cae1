/*
 * Walks a window's widget tree and lists the controls a skin can cover. FindSkinnableControls
 * starts the walk, Visit recurses and fills one shared list, and SkinBaseName settles both whether
 * a widget counts and which face files it takes.
 */
#include "host/area/skin_controls.h"

#include <QAbstractButton>
#include <QWidget>

namespace tesmo {
namespace {

constexpr QLatin1StringView kSkinnablePrefix("lk_");

void Visit(QWidget& container, int limit, std::vector<SkinnableControl>& found) {
    const QObjectList& children = container.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        // A child that is a window is left out together with all it holds.
        if (child == nullptr || child->isWindow()) {
            continue;
        }
        Visit(*child, limit, found);
        const QString base = SkinBaseName(child->objectName());
        if (!base.isEmpty() && static_cast<int>(found.size()) < limit) {
            found.push_back({child, base, qobject_cast<QAbstractButton*>(child) != nullptr});
        }
    }
}

}  // namespace

QString SkinBaseName(const QString& objectName) {
    if (!objectName.startsWith(kSkinnablePrefix)) {
        return {};
    }
    const QString rest = objectName.mid(kSkinnablePrefix.size());
    // "lk_set_2" gives "set", so several controls can share one set of faces.
    const qsizetype cut = rest.indexOf('_');
    return cut < 0 ? rest : rest.left(cut);
}

std::vector<SkinnableControl> FindSkinnableControls(QWidget& root, int limit) {
    std::vector<SkinnableControl> found;
    Visit(root, limit, found);
    return found;
}

}  // namespace tesmo
