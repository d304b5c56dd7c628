#pragma once

namespace vorn::cli {

// Adds the command `feedback reply TEXT`: the marketplace's service desk answers the feedback
// thread a user wrote to last, stamped on the app's clock. The app shows the answer when its
// feedback screen next fetches the thread.
void registerFeedbackCommand();

}  // namespace vorn::cli
