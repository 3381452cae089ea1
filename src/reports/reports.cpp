// Text reports.
