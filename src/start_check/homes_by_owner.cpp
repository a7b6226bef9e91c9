#include "start_check/homes_by_owner.h"

#include <algorithm>

namespace start_check {
namespace {

bool isAmong(const std::vector<std::string_view>& homes, std::string_view home) {
  return std::find(homes.begin(), homes.end(), home) != homes.end();
}

}  // namespace

HomesByOwner homesByOwner(std::span<const ListedHome> listed, std::optional<std::string_view> named) {
  HomesByOwner homes;
  for (const ListedHome& home : listed) {
    if (home.callers && !isAmong(homes.own, home.path)) homes.own.push_back(home.path);
  }
  if (named && !isAmong(homes.own, *named)) homes.own.push_back(*named);
  // Each other home is judged by its text alone, so one listed twice costs only time.
  homes.others.reserve(listed.size());
  for (const ListedHome& home : listed) {
    if (!isAmong(homes.own, home.path)) homes.others.push_back(home.path);
  }
  return homes;
}

}  // namespace start_check
