"""How skipped end-to-end cases are told: those that could not run here by reason, most
frequent first, and how many do not apply to this target."""

from collections import Counter


def tell(skipped):
    """The words for skipped, a list of {"case", "reason", "applies"}."""
    here = Counter(skip["reason"] for skip in skipped if skip["applies"]).most_common()
    elsewhere = sum(1 for skip in skipped if not skip["applies"])
    reasons = "".join("; %s (%d)" % (reason, n) for reason, n in here)
    return "%d skipped here%s; %d not for this target" % (sum(n for _, n in here), reasons, elsewhere)


def skipped_here(skipped):
    return sum(1 for skip in skipped if skip["applies"])
