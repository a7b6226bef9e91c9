"""How skipped end-to-end cases are told: those that could not run here by reason, most
frequent first, how many do not apply to this target, and those that a run as on Windows (the
Windows layer's own paths under Wine) leaves out by design, by reason."""

from collections import Counter

# What the reason of a case left out of a run as on Windows starts with.
NOT_AS_ON_WINDOWS = "not as on Windows: "


def by_reason(skipped, leave_out=""):
    reasons = Counter(skip["reason"].removeprefix(leave_out) for skip in skipped)
    return "".join("; %s (%d)" % (reason, n) for reason, n in reasons.most_common())


def left_out_as_on_windows(skip):
    return skip["reason"].startswith(NOT_AS_ON_WINDOWS)


def tell(skipped):
    """The words for skipped, a list of {"case", "reason", "applies"}."""
    by_design = [skip for skip in skipped if left_out_as_on_windows(skip)]
    here = [skip for skip in skipped if skip["applies"] and not left_out_as_on_windows(skip)]
    elsewhere = sum(1 for skip in skipped if not skip["applies"] and not left_out_as_on_windows(skip))
    words = "%d skipped here%s; %d not for this target" % (len(here), by_reason(here), elsewhere)
    if by_design:
        words += "; %d left out as on Windows%s" % (len(by_design), by_reason(by_design, NOT_AS_ON_WINDOWS))
    return words


def skipped_here(skipped):
    return sum(1 for skip in skipped if skip["applies"] and not left_out_as_on_windows(skip))
