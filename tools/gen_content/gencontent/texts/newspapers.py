"""Keys of the newspapers: the shortage popup that offers to buy the missing ones or to earn one, the delivered
popup that books an arriving item, and the second article's column, long enough to spill into a second one."""

PARADE = (
    "The parade will start at the old harbour at nine and wind its way through every street of the old town "
    "before it ends at the town hall late in the evening. ")



def strings(registry):
    for key, english in (
        ("P_WARNING", "Not enough newspapers"),
        ("MM_RECO_POPUP", "This case needs more newspapers than you have."),
        ("MM_SOLVE_NEWSPAPER", "Solve a newspaper case to earn one"),
        ("MM_BUY_NEWSPAPER", "Buy"),
        ("DELIVER_H2", "Delivered!"),
        ("DELIVER_ARRIVED", "Your order has arrived."),
        ("DELIVER_H1", "On its way"),
        ("DELIVER_TIME", "Arrives in:"),
        ("DELIVER_H_TIMERS", "Deliveries"),
        ("DELIVER_ALL_NAME", "Deliver everything"),
        ("DELIVER_ALL_DESC", "Everything on its way arrives at once, for less."),
        ("CANDY_DELIVERY_H", "Candy delivery"),
        ("CANDY_DELIVERY_T", "Free candy comes to the office."),
        ("ARTICLE_2_COLUMN_TITLE", "The longest parade"),
        ("ARTICLE_2_COLUMN_TEXT", PARADE * 6 + "Organisers ask visitors to leave their cars at home."),
    ):
        registry.add(key, english, origin=__name__)
