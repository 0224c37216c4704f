"""Texts of the player's world that a reader sees whole: the newspaper articles (one headline carries a
40-character word to exercise line breaking), the boss questions and the paint names."""


def strings(registry):
    add = lambda key, en: registry.add(key, en, origin=__name__)
    add("ARTICLE_1_HEADLINE", "Museum thief caught red-handed")
    add("ARTICLE_1_SUBHEADLINE", "Local detective cracks the case in a single night")
    add("ARTICLE_1_COLUMN_TITLE", "How it happened")
    add("ARTICLE_1_COLUMN_TEXT", "Witnesses saw a figure in a long coat leave the museum at midnight. "
                                 "By morning the painting was back on its wall.")
    add("ARTICLE_1_SIDE_TITLE", "Weather")
    add("ARTICLE_1_SIDE_TEXT", "Fog in the harbour, rain in the afternoon.")
    add("ARTICLE_2_HEADLINE", "City council announces the "
                              "Supercalifragilisticexpialidociousnesses parade, the longest in the history "
                              "of the old town, with bands, floats and a detective on every corner")
    add("BOSS_Q_1", "Which of them was at the docks that night?")
    add("BOSS_Q_2", "Which picture shows the stolen necklace?")
    add("BOSS_Q_3", "Where did the boss hide the money?")
    add("PAINT_0", "Cream")
    add("PAINT_1", "Sage")
    add("PAINT_2", "Harbour blue")
