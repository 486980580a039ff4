#pragma once
// The kinds of the cloud-save spinner that the cloud dialogs show (App::ShowCloudSaveSpinner).
#include <cstdint>

namespace vel
{

constexpr uint32_t kCloudSpinnerSyncing = 1;
constexpr uint32_t kCloudSpinnerSucceeded = 2;
constexpr uint32_t kCloudSpinnerFailed = 3;

}  // namespace vel
