// Model computations live here.
