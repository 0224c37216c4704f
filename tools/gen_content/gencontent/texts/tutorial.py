"""Tutorial notes that need a real text: one runs past three lines of the note, to test its wrapping."""


def strings(registry):
    registry.add("TUT_103",
                 "Drag your finger across neighbouring pieces of the same kind to collect them as a chain. "
                 "Longer chains bring more evidence, and the clock piece connects to almost anything, so keep "
                 "an eye out for it. When you are ready, collect a chain of three pieces to carry on with the "
                 "investigation.", origin=__name__)
