#pragma once
// A folder of the user's pictures: its PNG and JPEG files, subfolders included, in name order.
// Only looks; reads no picture. No SDL here.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gladewend {

// Whether a file's name marks it as a picture the ride can show: .png, .jpg or .jpeg, in any case.
bool picture_name(const std::filesystem::path& name);

// Every picture under `folder`, sorted by path. Links are followed (to files and to folders),
// but every folder is entered once, by its real path, so a link back up the tree ends nothing
// and repeats nothing. Other files, entries that vanish while being listed and folders that may
// not be read are passed over; `passed_over`, when given, hears of each folder that could not be
// read. A `folder` that cannot be listed at all gives a Failure naming it.
std::vector<std::filesystem::path> list_pictures(
    const std::filesystem::path& folder,
    const std::function<void(const std::filesystem::path&, const std::string& why)>& passed_over = {});

}  // namespace gladewend
