/*
 * Lets other programs act on the area window through a named endpoint, whose callback passes each
 * message to AnswerPlatformRequest and hands back its result.
 */
#include "host/area/area_endpoint.h"

#include <QWidget>

#include "platform/window_messages.h"
#include "shared/protocol/endpoint_names.h"

namespace tesmo {

namespace {

std::int32_t AnswerPlatformRequest(QWidget& window, const platform::Message& message) {
    switch (message.msg) {
        case platform::kShowNoActivate:
            // The attribute holds for this one show and is cleared below, so later shows take the
            // focus as usual.
            window.setAttribute(Qt::WA_ShowWithoutActivating, true);
            window.show();
            window.raise();
            window.setAttribute(Qt::WA_ShowWithoutActivating, false);
            return 1;
        case platform::kSetTopMost: {
            const bool onTop = message.wParam != 0;
            if (onTop) {
                window.raise();
            }
            return 1;
        }
        case platform::kWmClose:
            window.close();
            return 0;
        default:
            return 0;
    }
}

}  // namespace

// The callback keeps a reference to the window, so the endpoint must be destroyed before the
// window is.
std::unique_ptr<platform::Endpoint> OpenAreaEndpoint(QWidget& window) {
    return platform::Endpoint::Open(
        protocol::kAreaWindowClass, protocol::kAreaWindowTitle,
        [&window](const platform::Message& m) { return AnswerPlatformRequest(window, m); });
}

}  // namespace tesmo
