"""The records the contributing modules hand to the generator."""
from dataclasses import dataclass, field
from typing import Callable, List, Optional, Sequence, Union

Cell = Union[int, float, str]


@dataclass
class Sheet:
    """One worksheet: its name, the header row and the data rows (cells by position, from column 0).

    Python ints and floats are written as Number cells, texts as String cells. `key_columns` lists the columns
    that hold string-table keys: every such key gets a string row automatically unless a texts module adds it.
    A placeholder sheet gives way to a sheet of the same name from any other module.
    `indexed_cells` maps (row index, column) to an "ss:Index" value written on that cell (the abilities loader's
    skipped cost cells); nothing else writes ss:Index.
    """
    name: str
    header: Sequence[str]
    rows: List[Sequence[Cell]] = field(default_factory=list)
    key_columns: Sequence[int] = ()
    placeholder: bool = False
    indexed_cells: dict = field(default_factory=dict)


@dataclass
class Generated:
    """A file whose content is made by a tool and is costly to redo (sounds): made only when missing or when the
    run asks for it, and compared by name in --check. `make(path)` writes the file at that absolute path."""
    make: Callable[[str], None]


Content = Union[bytes, str, Generated]
