"""Keys of the newspapers: the shortage popup that offers to buy the missing ones or to earn one, and the
delivered popup that books an arriving item."""


def strings(registry):
    for key, english in (
        ("P_WARNING", "Not enough newspapers"),
        ("MM_RECO_POPUP", "This case needs more newspapers than you have."),
        ("MM_SOLVE_NEWSPAPER", "Solve a newspaper case to earn one"),
        ("MM_BUY_NEWSPAPER", "Buy"),
        ("DELIVER_H2", "Delivered!"),
        ("DELIVER_ARRIVED", "Your order has arrived."),
    ):
        registry.add(key, english, origin=__name__)
