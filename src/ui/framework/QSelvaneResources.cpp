#include "QSelvaneResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the bundle's registration function, which lives in
// the global namespace, so it cannot be used inside one.
static void registerImageBundle()
{
    Q_INIT_RESOURCE(images);
}

namespace QSelvane {

void initResources()
{
    static const bool registered = (registerImageBundle(), true);
    Q_UNUSED(registered);
}

} // namespace QSelvane
