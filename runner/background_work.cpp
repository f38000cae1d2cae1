#include "runner/background_work.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace tesmo::runner {

// Where finished jobs leave their replies. The worker threads share it with
// the BackgroundWork, which may be gone by the time a job finishes.
struct BackgroundWork::Mailbox {
    std::mutex lock;
    // Lives on the thread that made the BackgroundWork; nullptr once that has gone.
    QObject* receiver = nullptr;

    void Deliver(std::function<void()> reply) {
        const std::lock_guard<std::mutex> held(lock);
        if (receiver) {
            QMetaObject::invokeMethod(receiver, std::move(reply), Qt::QueuedConnection);
        }
    }
};

BackgroundWork::BackgroundWork() : mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->receiver = new QObject;
}

BackgroundWork::~BackgroundWork() {
    const std::lock_guard<std::mutex> held(mailbox_->lock);
    // Deleting the receiver also drops the replies posted to it and not yet run.
    delete mailbox_->receiver;
    mailbox_->receiver = nullptr;
}

void BackgroundWork::Run(std::function<void()> job, std::function<void()> reply) {
    // Shared, so that it is still at hand when no thread can be started.
    const auto work = std::make_shared<std::function<void()>>(
        [mailbox = mailbox_, job = std::move(job), reply = std::move(reply)]() mutable {
            // A job that fails still replies: the reply finds no result and
            // leaves things as they were.
            try {
                job();
            } catch (...) {
            }
            mailbox->Deliver(std::move(reply));
        });
    try {
        std::thread([work] { (*work)(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the work is done here, late rather than never.
        (*work)();
    }
}

}  // namespace tesmo::runner
